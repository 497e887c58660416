// Verbs that load the engine link, for its load tests and benchmarks. Apart from the
// other verbs so that neither gets in the way of the other.
//
//   standin lines --count N        writes "line I" for I = 1..N on standard output, as fast as
//                                  it can (buffered), and exits 0
//   standin flood [--bytes N]      writes N bytes of "x" on standard output with no line feed
//                                  (without --bytes: without end), then exits 0
//   standin big-session --pad N    a session: a ready line, then one answer line per request
//                                  whose "done" holds {"pad": N bytes of "x"}; ends with its input

#include "Verbs.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>

namespace {

qint64 Option(const QStringList& options, const QString& name, qint64 fallback) {
  const qsizetype at = options.indexOf(name);
  if (at < 0) return fallback;
  bool ok = false;
  const qint64 value = options.value(at + 1).toLongLong(&ok);
  return ok && value >= 0 ? value : fallback;
}

bool WriteAll(const char* bytes, qsizetype size) {
  qsizetype at = 0;
  while (at < size) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes + at, size_t(size - at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
  }
  return true;
}

int Lines(const QStringList& args) {
  const qint64 count = Option(Verbs::Operands(args, 2), "--count", 3);
  for (qint64 i = 1; i <= count; ++i) std::printf("line %lld\n", static_cast<long long>(i));
  std::fflush(stdout);
  return 0;
}

int Flood(const QStringList& args) {
  const qint64 bytes = Option(Verbs::Operands(args, 2), "--bytes", -1);
  const QByteArray chunk(65536, 'x');
  for (qint64 left = bytes; bytes < 0 || left > 0; left -= chunk.size()) {
    const qsizetype size = bytes < 0 ? chunk.size() : qsizetype(qMin<qint64>(left, chunk.size()));
    if (!WriteAll(chunk.constData(), size)) return 1;
  }
  return 0;
}

int BigSession(const QStringList& args) {
  std::signal(SIGPIPE, SIG_IGN);
  const qint64 pad = Option(Verbs::Operands(args, 2), "--pad", 0);
  const QByteArray padding(pad, 'x');
  const QByteArray ready = QByteArray(R"({"ready":true,"engine":")") + Verbs::kEngineName + "\"}\n";
  if (!WriteAll(ready.constData(), ready.size())) return 1;
  QByteArray input;
  char chunk[65536];
  while (true) {
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return 0;
    input.append(chunk, n);
    qsizetype feed;
    while ((feed = input.indexOf('\n')) >= 0) {
      const QJsonObject request = QJsonDocument::fromJson(input.left(feed)).object();
      input.remove(0, feed + 1);
      const QByteArray id = QByteArray::number(request.value("id").toInteger());
      const QByteArray line = R"({"id":)" + id + R"(,"alive":true,"done":{"pad":")" + padding + "\"}}\n";
      if (!WriteAll(line.constData(), line.size())) return 1;
    }
  }
}

const Verbs::Registration lines({"standin", "lines"}, Lines);
const Verbs::Registration flood({"standin", "flood"}, Flood);
const Verbs::Registration bigSession({"standin", "big-session"}, BigSession);

}  // namespace
