// Test behaviour of every verb run, one-shot or streamed, chosen by environment
// variables that are all unset by default (sessions have their own, in Session.cpp):
//
//   KESK_STANDIN_RUN_SIGINT         "trap": SIGINT makes the run write a last line and end with
//                                   130; "ignore": SIGINT is not heard; "default": SIGINT ends
//                                   the program. Wins over what a verb itself does with SIGINT.
//   KESK_STANDIN_RUN_GRANDCHILDREN  a file name in the folder it runs in: starts two grandchildren
//                                   in this program's process group; each appends its pid and a
//                                   line feed to the file, then lives 60 s unless it is killed
//   KESK_STANDIN_RUN_SLEEP_MS       waits this many ms before anything else (answers late); a
//                                   trapped SIGINT ends the wait with "interrupted" and 130
//   KESK_STANDIN_RUN_HOLD           a file name in the data folder (KESK_HOME): after SLEEP_MS the
//                                   run writes "<name>.held" there and waits, up to 60 s, until
//                                   the file itself is made, so that a test holds a run for as
//                                   long as it needs, however busy the machine
//   KESK_STANDIN_RUN_ECHO           "1": in place of the verb, answers {"args", "cwd", "env", "pid",
//                                   "pgid"} on standard output (arguments, working folder,
//                                   environment, its process id and process group id)
//   KESK_STANDIN_RUN_STDOUT         text written on standard output in place of the verb's answer
//   KESK_STANDIN_RUN_STDERR         text written on standard error after that
//   KESK_STANDIN_RUN_EXIT           the exit code after the texts (0 when unset); set alone, the
//                                   program exits with it saying nothing
//   KESK_STANDIN_RUN_CRASH          "abort" or "kill": dies by SIGABRT or SIGKILL after the texts
//   KESK_STANDIN_RUN_LOG            a file name in the data folder (KESK_HOME): every run appends
//                                   one line, {"args", "cwd"} as compact JSON, before anything else
//   KESK_STANDIN_RUN_ONLY           the leading words of one verb ("doctor", "config overrides",
//                                   "takeout"): SLEEP_MS, STDOUT, STDERR, EXIT and CRASH then act
//                                   only on runs whose arguments begin with those words, and every
//                                   other run answers as usual, for a window that runs several
//                                   verbs at once of which a test scripts one
//
// In the texts, \n, \r, \\ and \xHH stand for a line feed, a carriage return, a
// backslash and the byte HH, and \p sends what was written so far and pauses 150 ms,
// so that the reader gets the text in pieces. When any of STDOUT, STDERR, EXIT or
// CRASH is set (and ONLY, when set, names the run), the verb itself does not run.

#include "TestBehaviour.h"

#include "Verbs.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcessEnvironment>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace TestBehaviour {
namespace {

QByteArray Variable(const char* name) {
  return qgetenv(name);
}

// Writes a text with its escapes; false when a trapped SIGINT cut a pause short.
bool Write(std::FILE* to, const QByteArray& text) {
  QByteArray bytes;
  auto send = [&] {
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), to);
    std::fflush(to);
    bytes.clear();
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\\' || i + 1 >= text.size()) {
      bytes += c;
      continue;
    }
    const char code = text[++i];
    if (code == 'n') {
      bytes += '\n';
    } else if (code == 'r') {
      bytes += '\r';
    } else if (code == 'x' && i + 2 < text.size()) {
      bytes += static_cast<char>(text.mid(i + 1, 2).toInt(nullptr, 16));
      i += 2;
    } else if (code == 'p') {
      send();
      if (!Verbs::Pause(150)) return false;
    } else {
      bytes += code;
    }
  }
  send();
  return true;
}

void StartGrandchildren(const QByteArray& file) {
  for (int i = 0; i < 2; ++i) {
    if (::fork() != 0) continue;
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd >= 0) {
      char line[32];
      const int size = std::snprintf(line, sizeof line, "%d\n", static_cast<int>(::getpid()));
      if (::write(fd, line, static_cast<size_t>(size)) < 0) _exit(1);
      ::close(fd);
    }
    for (int tenths = 0; tenths < 600; ++tenths) ::usleep(100000);
    _exit(0);
  }
}

// False when KESK_STANDIN_RUN_ONLY names a verb that this run is not.
bool ScriptedHere(const QStringList& args) {
  const QStringList words =
      QString::fromLocal8Bit(Variable("KESK_STANDIN_RUN_ONLY")).split(' ', Qt::SkipEmptyParts);
  if (words.isEmpty()) return true;
  return args.size() >= words.size() && args.mid(0, words.size()) == words;
}

[[noreturn]] void Crash(const QByteArray& how) {
  if (how == "kill") std::raise(SIGKILL);
  const struct rlimit noCore = {0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);  // no core file left in the folder it ran in
  std::abort();
}

}  // namespace

bool Before(const QStringList& args, int& exitCode) {
  const QString log = QString::fromLocal8Bit(Variable("KESK_STANDIN_RUN_LOG"));
  if (!log.isEmpty() && !log.contains('/')) {
    QFile file(QDir(Verbs::DataFolder()).filePath(log));
    if (Verbs::OpenPrivate(file, QIODevice::WriteOnly | QIODevice::Append)) {
      file.write(QJsonDocument(QJsonObject{{"args", QJsonArray::fromStringList(args)}, {"cwd", QDir::currentPath()}})
                     .toJson(QJsonDocument::Compact) +
                 '\n');
    }
  }

  const QByteArray sigint = Variable("KESK_STANDIN_RUN_SIGINT");
  if (sigint == "trap")
    Verbs::ForceInterrupt(Verbs::OnInterrupt::Trap);
  else if (sigint == "ignore")
    Verbs::ForceInterrupt(Verbs::OnInterrupt::Ignore);
  else if (sigint == "default")
    Verbs::ForceInterrupt(Verbs::OnInterrupt::Default);

  const QByteArray grandchildren = Variable("KESK_STANDIN_RUN_GRANDCHILDREN");
  if (!grandchildren.isEmpty()) StartGrandchildren(grandchildren);

  const bool here = ScriptedHere(args);
  const int sleepMs = here ? Variable("KESK_STANDIN_RUN_SLEEP_MS").toInt() : 0;
  if (sleepMs > 0 && !Verbs::Pause(sleepMs)) {
    Verbs::Say("interrupted");
    exitCode = 130;
    return true;
  }
  if (here && !Verbs::WaitAtGate(QString::fromLocal8Bit(Variable("KESK_STANDIN_RUN_HOLD")), QStringLiteral(".held"))) {
    Verbs::Say("interrupted");
    exitCode = 130;
    return true;
  }

  if (Variable("KESK_STANDIN_RUN_ECHO") == "1") {
    QJsonObject environment;
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    for (const QString& name : system.keys()) environment.insert(name, system.value(name));
    Verbs::PrintJson(QJsonObject{{"args", QJsonArray::fromStringList(args)},
                                 {"cwd", QDir::currentPath()},
                                 {"env", environment},
                                 {"pid", static_cast<qint64>(::getpid())},
                                 {"pgid", static_cast<qint64>(::getpgrp())}});
    exitCode = 0;
    return true;
  }

  const bool scripted = here && (qEnvironmentVariableIsSet("KESK_STANDIN_RUN_STDOUT") ||
                                 qEnvironmentVariableIsSet("KESK_STANDIN_RUN_STDERR") ||
                                 qEnvironmentVariableIsSet("KESK_STANDIN_RUN_EXIT") ||
                                 qEnvironmentVariableIsSet("KESK_STANDIN_RUN_CRASH"));
  if (!scripted) return false;
  if (!Write(stdout, Variable("KESK_STANDIN_RUN_STDOUT")) ||
      !Write(stderr, Variable("KESK_STANDIN_RUN_STDERR"))) {
    Verbs::Say("interrupted");
    exitCode = 130;
    return true;
  }
  const QByteArray crash = Variable("KESK_STANDIN_RUN_CRASH");
  if (!crash.isEmpty()) Crash(crash);
  exitCode = Variable("KESK_STANDIN_RUN_EXIT").toInt();
  return true;
}

}  // namespace TestBehaviour
