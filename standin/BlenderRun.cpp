#include "BlenderRun.h"

#include "ToolChild.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace BlenderRun {

QString Program(const QString& doing, QString& why) {
  if (qgetenv("KESK_STANDIN_BLENDER") == "missing") {
    why = QStringLiteral("Blender is not installed on this machine, so %1 cannot run: install Debian's blender "
                         "(./dev start installs it), or point KESK_BLENDER at a Blender")
              .arg(doing);
    return QString();
  }
  const QString named = qEnvironmentVariable("KESK_BLENDER");
  if (!named.isEmpty()) {
    const QFileInfo info(named);
    if (info.isFile() && info.isExecutable()) return info.absoluteFilePath();
    why = QStringLiteral("KESK_BLENDER names %1, which is not a program on this machine, so %2 cannot run")
              .arg(named, doing);
    return QString();
  }
  const QString found = QStandardPaths::findExecutable(QStringLiteral("blender"));
  if (found.isEmpty())
    why = QStringLiteral("Blender is not installed on this machine (there is no blender on the PATH), so %1 cannot "
                         "run: install Debian's blender (./dev start installs it), or point KESK_BLENDER at a Blender")
              .arg(doing);
  return found;
}

QStringList Arguments(const QString& script, const QString& job) {
  // The script's refusal ends Blender with 3; without the flag a failing script would
  // leave Blender ending with 0 as if all had gone well.
  return {QStringLiteral("-b"),      QStringLiteral("--factory-startup"), QStringLiteral("--python-exit-code"),
          QStringLiteral("3"),       QStringLiteral("--python"),          script,
          QStringLiteral("--"),      job};
}

QString ReasonIn(const QByteArray& said) {
  const QStringList lines = QString::fromUtf8(said).split(QLatin1Char('\n'));
  static const QString kRefused = QStringLiteral("KESK-REFUSED: ");
  for (const QString& line : lines)
    if (line.startsWith(kRefused)) return line.mid(kRefused.size()).trimmed();
  // A traceback ends with the exception and its message; Blender's own notes come after it.
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (!lines[i].contains(QLatin1String("Traceback (most recent call last)"))) continue;
    for (qsizetype j = i + 1; j < lines.size(); ++j) {
      const QString line = lines[j];
      if (!line.isEmpty() && !line.startsWith(QLatin1Char(' '))) return line.trimmed();
    }
  }
  for (const QString& line : lines) {
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1String("Error")) || trimmed.startsWith(QLatin1String("ERROR")) ||
        trimmed.contains(QLatin1String("error:"), Qt::CaseInsensitive))
      return trimmed;
  }
  for (qsizetype i = lines.size() - 1; i >= 0; --i) {
    const QString trimmed = lines[i].trimmed();
    if (!trimmed.isEmpty() && trimmed != QLatin1String("Blender quit")) return trimmed;
  }
  return QString();
}

bool Run(const QString& program, const QString& folder, const QString& script, const QString& job,
         const QString& who, QString& why, const std::function<void(const QByteArray&)>& onLine) {
  const ToolChild::Ran ran = ToolChild::Run(program, Arguments(script, job), folder, onLine);
  if (!ran.started) {
    why = QStringLiteral("%1: %2 did not start (%3)").arg(who, program, ran.why);
    return false;
  }
  if (!ran.crashed && ran.exitCode == 0) return true;
  QString reason = ReasonIn(ran.said);
  if (reason.size() > 600) reason = reason.left(600) + QStringLiteral("...");
  if (ran.crashed)
    why = QStringLiteral("%1: Blender crashed%2").arg(who, reason.isEmpty() ? QString() : QStringLiteral(" after saying ") + reason);
  else if (reason.isEmpty())
    why = QStringLiteral("%1: Blender ended with %2 and said nothing").arg(who).arg(ran.exitCode);
  else
    why = QStringLiteral("%1: %2").arg(who, reason);
  return false;
}

QString EngineName(const QString& version) {
  return QStringLiteral("Blender %1 (through the Kesk stand-in engine)").arg(version);
}

}  // namespace BlenderRun
