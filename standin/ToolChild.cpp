/*
 * Runs one child process and blocks the calling thread until it ends, gathering its output in a
 * Ran and calling back from that same thread. A failed start returns early with only the reason
 * set.
 */
#include "ToolChild.h"

#include "Verbs.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

namespace ToolChild {

Ran Run(const QString& program, const QStringList& args, const QString& folder,
        const std::function<void(const QByteArray&)>& onLine) {
  Ran ran;
  QProcess process;
  process.setWorkingDirectory(folder);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.setStandardInputFile(QProcess::nullDevice());
  // Blender takes a relative path on its command line against PWD, not against the
  // folder it runs in: the two are made the same.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("PWD"), QDir(folder).absolutePath());
  process.setProcessEnvironment(environment);
  Verbs::EndWithThisRun(process);
  process.start(program, args);
  if (!process.waitForStarted(-1)) {
    ran.why = process.errorString();
    return ran;
  }
  ran.started = true;
  // Offset just past the last line feed handled, so a line split between reads arrives whole:
  // after "ab\ncd", onLine gets "ab", heard is 3 and "cd" waits.
  qsizetype heard = 0;
  const auto hear = [&] {
    ran.said += process.readAll();
    if (!onLine) return;
    for (qsizetype end = ran.said.indexOf('\n', heard); end >= 0; end = ran.said.indexOf('\n', heard)) {
      onLine(ran.said.mid(heard, end - heard));
      heard = end + 1;
    }
  };
  while (process.waitForReadyRead(-1)) hear();
  process.waitForFinished(-1);
  // Collects output that arrived after the loop's last read.
  hear();
  ran.crashed = process.exitStatus() != QProcess::NormalExit;
  // QProcess gives no valid exit code after a crash.
  ran.exitCode = ran.crashed ? -1 : process.exitCode();
  return ran;
}

}  // namespace ToolChild
