#include "help/Kernel.h"

#include "engine/Engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Kernel {

// This platform's places only: a Mac's application folder means nothing on Linux.
#ifdef Q_OS_MACOS
const QStringList kKnownPlaces{QStringLiteral("/Applications/FreeCAD.app/Contents/Resources/bin/freecadcmd"),
                               QStringLiteral("/usr/local/bin/freecadcmd"),
                               QStringLiteral("/opt/homebrew/bin/freecadcmd")};
#else
const QStringList kKnownPlaces{QStringLiteral("/usr/lib/freecad/bin/FreeCADCmd"),
                               QStringLiteral("/usr/local/bin/freecadcmd"), QStringLiteral("/usr/bin/freecadcmd")};
#endif

bool BuildsParts(const QString& verb) {
  return verb == QLatin1String("cad build") || verb == QLatin1String("parts build") ||
         verb == QLatin1String("the part open on the kernel");
}

bool NamesTheEngine(const QString& said) {
  return said == QLatin1String("Kesk") || said.startsWith(QLatin1String("Kesk engine")) ||
         said.startsWith(QLatin1String("Kesk "));
}

namespace {

Said& Remembered() {
  static Said said;
  return said;
}

Drawing& RememberedDrawing() {
  static Drawing drawing;
  return drawing;
}

QStringList& PlacesInstead() {
  static QStringList places;
  return places;
}

QString& ProgramFolderInstead() {
  static QString folder;
  return folder;
}

bool KernelIsRegularFile(const QString& path) {
  const QFileInfo info(path);
  return info.exists() && info.isFile();
}

}  // namespace

KernelNote Now() {
  KernelNote note;
  note.pointedAt = qEnvironmentVariable("KESK_FREECAD").trimmed();
  note.pointed = !note.pointedAt.isEmpty();
  note.pointedIsFile = note.pointed && KernelIsRegularFile(note.pointedAt);
  note.places = PlacesInstead().isEmpty() ? kKnownPlaces : PlacesInstead();
  for (const QString& place : note.places)
    if (KernelIsRegularFile(place)) note.placesHere << place;
  const Said& said = Remembered();
  note.engineSaid = said.engineSaid;
  note.fromRecord = said.fromRecord;
  note.byVerb = said.byVerb;
  return note;
}

void NoteAnswer(const QString& said, const QString& record, const QString& verb) {
  const QString trimmed = said.trimmed();
  if (trimmed.isEmpty()) return;
  Said& kept = Remembered();
  // What built the parts is the kernel's word that counts: a tool path or a drawing made
  // after it does not take its place.
  if (BuildsParts(kept.byVerb) && !BuildsParts(verb)) return;
  kept.engineSaid = trimmed;
  kept.fromRecord = record;
  kept.byVerb = verb.isEmpty() ? QStringLiteral("a CAD command") : verb;
}

Said LastSaid() { return Remembered(); }

void NoteDrawing(const QString& said, const QString& refusal) {
  RememberedDrawing() = Drawing{said.trimmed(), refusal.trimmed()};
}

Drawing LastDrawing() { return RememberedDrawing(); }

namespace Internal {
void SetPlaces(const QStringList& places) { PlacesInstead() = places; }
void SetProgramFolder(const QString& folder) { ProgramFolderInstead() = folder; }
}  // namespace Internal

}  // namespace Kernel

QString KernelNote::Headline(const QString& name) const {
  if (pointed)
    return QStringLiteral("CAD kernel: %1, from KESK_FREECAD%2")
        .arg(name, pointedIsFile ? QString() : QStringLiteral(", and there is no file there"));
  if (!placesHere.isEmpty()) return QStringLiteral("CAD kernel: %1, found by the engine's own lookup").arg(name);
  // No FreeCAD here does not mean nothing builds parts: the engine's own kernel does, and
  // the part build said which it is.
  // The record names the kernel of one part, not of every part: the headline says which
  // record, so that a person can open it and read the name there.
  // An engine that signs the part with its own name built it on a kernel of its own: the
  // headline says so rather than call the engine its own kernel.
  if (!engineSaid.isEmpty() && Kernel::BuildsParts(byVerb) && Kernel::NamesTheEngine(engineSaid))
    return !fromRecord.isEmpty() ? QStringLiteral("CAD kernel: the engine's own, as the build record %1 says")
                                       .arg(QFileInfo(fromRecord).fileName())
           : byVerb == QLatin1String("the part open on the kernel")
               ? QStringLiteral("CAD kernel: the engine's own, as the engine said when it opened the part")
               : QStringLiteral("CAD kernel: the engine's own, as the engine said");
  if (!engineSaid.isEmpty() && Kernel::BuildsParts(byVerb))
    return !fromRecord.isEmpty() ? QStringLiteral("CAD kernel: %1, as the build record %2 names it")
                                       .arg(engineSaid, QFileInfo(fromRecord).fileName())
           : byVerb == QLatin1String("the part open on the kernel")
               ? QStringLiteral("CAD kernel: %1, as the engine named it when it opened the part").arg(engineSaid)
               : QStringLiteral("CAD kernel: %1, as the engine named it").arg(engineSaid);
  return QStringLiteral("CAD kernel: none found on this machine");
}

QString KernelNote::Say() const {
  QString said;
  if (pointed && !pointedIsFile)
    said = QStringLiteral(
               "KESK_FREECAD is set to %1, and that is not a file on this machine. The engine refuses a kernel "
               "path it cannot find and does not look elsewhere. CAD commands will say so and build nothing.")
               .arg(pointedAt);
  else if (pointed)
    said = QStringLiteral("KESK_FREECAD is set in this window's environment, so every CAD command uses %1.")
               .arg(pointedAt);
  else if (!placesHere.isEmpty())
    said = QStringLiteral(
               "Nothing points this window at a CAD kernel, so the engine looks one up itself: freecadcmd on "
               "PATH first, then its own list, of which %1 is on this machine.")
               .arg(placesHere.first());
  else
    said = QStringLiteral(
        "No CAD kernel is set, and none was found where the engine looks. A CAD command here will say FreeCAD is "
        "not installed and build nothing.");
  if (engineSaid.isEmpty())
    return said + QStringLiteral(" No CAD command has run in this window yet, so no kernel has said what it is.");
  if (fromRecord.isEmpty())
    return said + QStringLiteral(" The last one that ran, %1, wrote no record and said: %2.").arg(byVerb, engineSaid);
  return said + QStringLiteral(" The last one that ran, %1, signed its record %2 with: %3.")
                    .arg(byVerb, QFileInfo(fromRecord).fileName(), engineSaid);
}

namespace {

// The folder above the running program (itself and at most four above) that holds
// "packages/cli"; empty when none does. Both evidence functions mask the same one.
QString EvidenceSourceTree() {
  const QString& instead = Kernel::ProgramFolderInstead();
  QDir at(instead.isEmpty() ? QCoreApplication::applicationDirPath() : instead);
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

QString TextForEvidence(const QString& text) {
  QString masked = text;
  const QString tree = EvidenceSourceTree();
  if (!tree.isEmpty()) masked.replace(tree, QStringLiteral("<source tree>"));
  const QString home = QDir::homePath();
  if (!home.isEmpty()) masked.replace(home, QStringLiteral("<home>"));
  return masked;
}
