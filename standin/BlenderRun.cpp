/*
 * Finds the Blender to drive, works out how many threads it may take, starts it on a script and
 * turns a bad ending into one sentence. Program is asked first, since its path goes into Run, and
 * Run builds the command line from Arguments and Processors and hands the process to ToolChild. A
 * run that did not end with 0 has its output read by ReasonIn, which relies on the "KESK-REFUSED:
 * " marker the scripts print. Failures come back as false or an empty path with the sentence in
 * why; on success why is left as it was.
 */
#include "BlenderRun.h"

#include "ToolChild.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sched.h>

#include <algorithm>
#include <cmath>

namespace BlenderRun {

QString Program(const QString& doing, QString& why) {
  // The test setting is looked at before KESK_BLENDER, so "missing" wins even where a working
  // program is named.
  if (qgetenv("KESK_STANDIN_BLENDER") == "missing") {
    why = QStringLiteral("Blender is not installed on this machine, so %1 cannot run: install Debian's blender "
                         "(./dev start installs it), or point KESK_BLENDER at a Blender")
              .arg(doing);
    return QString();
  }
  const QString named = qEnvironmentVariable("KESK_BLENDER");
  // A named program that cannot be run ends the search here. Falling through to the PATH would
  // drive another Blender than the one the person chose.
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

namespace {

// The processors a CPU quota of "quota period" microseconds gives, rounded up; 0 for no
// quota ("max", or -1 in the older files).
int BlenderQuotaProcessors(double quota, double period) {
  // Zero stands for "no quota", so a real quota must never come out as 0. A quota of 150000 in a
  // period of 100000 is 1.5 and gives 2; 20000 in 100000 gives 1. Written as !(x > 0), the test
  // also turns away a NaN.
  if (!(quota > 0) || !(period > 0)) return 0;
  return std::max(1, int(std::ceil(quota / period)));
}

// A file that cannot be opened reads as empty, which the callers turn into 0, no quota. Trimming
// takes off the closing newline, which would otherwise stay on the last number.
QByteArray BlenderSmallFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.read(4096).trimmed() : QByteArray();
}

// The smallest quota on the way from the control group path up to the root of the
// hierarchy mounted at root: each level's quota holds everything below it.
int BlenderQuotaOnPath(const QString& root, QString path, bool unified) {
  int least = 0;
  for (;;) {
    const QDir at(root + path);
    int here = 0;
    if (unified) {
      const QList<QByteArray> max = BlenderSmallFile(at.filePath(QStringLiteral("cpu.max"))).split(' ');
      if (max.size() == 2 && max[0] != "max")
        here = BlenderQuotaProcessors(max[0].toDouble(), max[1].toDouble());
    } else {
      here = BlenderQuotaProcessors(
          BlenderSmallFile(at.filePath(QStringLiteral("cpu.cfs_quota_us"))).toDouble(),
          BlenderSmallFile(at.filePath(QStringLiteral("cpu.cfs_period_us"))).toDouble());
    }
    // Levels without a quota give 0 and are passed over, or they would win every minimum. With 4
    // on the inner group and 2 on its parent the result is 2.
    if (here > 0) least = least > 0 ? std::min(least, here) : here;
    if (path.isEmpty() || path == QLatin1String("/")) return least;
    // Cuts the last name off: "/a/b" becomes "/a", then the empty path, which is the root and ends
    // the loop. The max keeps a path without a slash from giving left() a negative length, which
    // would keep the whole path and loop for ever.
    path = path.left(std::max<qsizetype>(0, path.lastIndexOf(QLatin1Char('/'))));
  }
}

// The CPU quota of the control group this engine runs in, in processors; 0 for none.
int BlenderQuota() {
  int least = 0;
  const QList<QByteArray> lines = BlenderSmallFile(QStringLiteral("/proc/self/cgroup")).split('\n');
  for (const QByteArray& line : lines) {
    // "0::/path" for the unified hierarchy, "4:cpu,cpuacct:/path" for the older one.
    const QList<QByteArray> fields = line.split(':');
    if (fields.size() < 3) continue;
    // Taken from the line rather than from fields[2], because a group's name may itself hold a
    // colon. For "4:cpu,cpuacct:/path" the cut is at 1 + 11 + 2 = 14.
    const QString path = QString::fromUtf8(line.mid(fields[0].size() + fields[1].size() + 2));
    int here = 0;
    if (fields[0] == "0" && fields[1].isEmpty()) {
      here = BlenderQuotaOnPath(QStringLiteral("/sys/fs/cgroup"), path, true);
    } else if (fields[1].split(',').contains("cpu")) {
      for (const QString& mount :
           {QStringLiteral("/sys/fs/cgroup/cpu"), QStringLiteral("/sys/fs/cgroup/cpu,cpuacct")}) {
        here = BlenderQuotaOnPath(mount, path, false);
        if (here > 0) break;
      }
    }
    if (here > 0) least = least > 0 ? std::min(least, here) : here;
  }
  return least;
}

}  // namespace

int Processors() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  // A failed call counts as one processor, so Blender gets a thread count of at least 1; its -t 0
  // would mean every processor.
  int count = sched_getaffinity(0, sizeof(allowed), &allowed) == 0 ? CPU_COUNT(&allowed) : 0;
  if (count < 1) count = 1;
  const int quota = BlenderQuota();
  return quota > 0 ? std::min(count, quota) : count;
}

QStringList Arguments(const QString& script, const QString& job, int threads) {
  // The script's refusal ends Blender with 3; without the flag a failing script would
  // leave Blender ending with 0 as if all had gone well.
  return {QStringLiteral("-t"),
          QString::number(threads),
          QStringLiteral("-b"),
          QStringLiteral("--factory-startup"),
          QStringLiteral("--python-exit-code"),
          QStringLiteral("3"),
          QStringLiteral("--python"),
          script,
          QStringLiteral("--"),
          job};
}

// Goes from the surest source to the vaguest. A traceback's frames are indented, so the first
// unindented line after its heading is taken as the exception's own.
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
  const ToolChild::Ran ran = ToolChild::Run(program, Arguments(script, job, Processors()), folder, onLine);
  if (!ran.started) {
    why = QStringLiteral("%1: %2 did not start (%3)").arg(who, program, ran.why);
    return false;
  }
  // A refusal and an uncaught Python error both end with 3, so the code does not tell them apart;
  // the text ReasonIn finds does.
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
