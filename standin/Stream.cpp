// `standin stream [--stdout] [--count N] [--every MS]`: a streamed verb for the
// engine link's tests. It writes "step I of N" every MS milliseconds (default 3
// lines, 20 ms apart) on standard error, or on standard output with --stdout, and
// exits 0. SIGINT ends it early with the line "stopped at step I" and exit code 130.

#include "Verbs.h"

namespace {

int Stream(const QStringList& args) {
  const QStringList options = Verbs::Operands(args, 2);
  const bool onOut = options.contains("--stdout");
  const int countAt = options.indexOf("--count");
  const int everyAt = options.indexOf("--every");
  const int count = countAt >= 0 ? options.value(countAt + 1).toInt() : 3;
  const int every = everyAt >= 0 ? options.value(everyAt + 1).toInt() : 20;
  Verbs::HandleInterrupt(Verbs::OnInterrupt::Trap);
  auto write = [onOut](const QString& line) { onOut ? Verbs::Print(line) : Verbs::Say(line); };
  for (int step = 1; step <= count; ++step) {
    if (!Verbs::Pause(every)) {
      write(QString("stopped at step %1").arg(step));
      return 130;
    }
    write(QString("step %1 of %2").arg(step).arg(count));
  }
  return 0;
}

const Verbs::Registration stream({"standin", "stream"}, Stream);

}  // namespace
