/*
 * Keeps the table that links command words to handlers, plus the output, data folder and interrupt
 * helpers those handlers share. Registration objects fill the table during static initialisation,
 * before main calls Find. Answers go to standard output and sentences to standard error, flushed
 * at once. Pause and WaitAtGate poll a flag set by the SIGINT handler, so an interrupt cuts them
 * short only once Trap is in place.
 */
#include "Verbs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <optional>
#include <vector>

#include <sys/prctl.h>
#include <unistd.h>

namespace Verbs {
namespace {

struct Entry {
  QStringList words;
  Handler handler;
};

// A function-local static is built on first use, so registrations in other source files can run
// before this file's own statics are initialised.
std::vector<Entry>& Table() {
  static std::vector<Entry> table;
  return table;
}

// Written from a signal handler, hence the volatile sig_atomic_t; nothing here sets it back to 0.
volatile std::sig_atomic_t interrupted = 0;
std::optional<OnInterrupt> forced;

void Trap(int) {
  interrupted = 1;
}

void Apply(OnInterrupt how) {
  struct sigaction action = {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = how == OnInterrupt::Trap ? Trap : how == OnInterrupt::Ignore ? SIG_IGN : SIG_DFL;
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace

Registration::Registration(const QStringList& words, Handler handler) {
  Table().push_back({words, std::move(handler)});
}

Handler Find(const QStringList& args) {
  const Entry* best = nullptr;
  for (const Entry& entry : Table()) {
    if (entry.words.size() > args.size()) continue;
    bool match = true;
    for (int i = 0; i < entry.words.size() && match; ++i) match = entry.words[i] == args[i];
    // Strictly longer wins, so {"cad", "units"} beats a plain {"cad"} whatever the registration
    // order; of two equal entries the first registered stays.
    if (match && (!best || entry.words.size() > best->words.size())) best = &entry;
  }
  return best ? best->handler : Handler();
}

bool WantsJson(const QStringList& args) {
  return !args.isEmpty() && args.last() == "--json";
}

QStringList Operands(const QStringList& args, int words) {
  QStringList rest = args.mid(words);
  if (WantsJson(rest)) rest.removeLast();
  return rest;
}

void PrintJson(const QJsonValue& value) {
  QByteArray bytes;
  // QJsonDocument holds only an object or an array, so any other value is wrapped and the brackets
  // cut off: true becomes [true], then true.
  if (value.isObject())
    bytes = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
  else if (value.isArray())
    bytes = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
  else
    bytes = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void Say(const QString& sentence) {
  const QByteArray bytes = sentence.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

// Length is counted in UTF-8 bytes, not characters: 121 two-byte letters make 242 bytes and are
// refused.
bool FileNameFits(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0))) return false;
  if (name.startsWith(QLatin1Char('-')) || name.startsWith(QLatin1Char('.'))) return false;
  // 255 bytes less ".cadbuild.json".
  return name.toUtf8().size() <= 241;
}

void Print(const QString& line) {
  const QByteArray bytes = line.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

quint32 Crc32(const QByteArray& bytes) {
  quint32 crc = 0xffffffffu;
  for (const char c : bytes) {
    // The cast keeps a byte of 0x80 or more from sign-extending into the upper bits of crc.
    crc ^= quint8(c);
    // 0u - 1u is all ones and 0u - 0u is zero, so the polynomial is mixed in only when the bit
    // shifted out was 1.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xffffffffu;
}

QString DataFolder() {
  const QString home = qEnvironmentVariable("KESK_HOME");
  return home.isEmpty() ? QDir::home().filePath(".kesk") : home;
}

bool MakePrivateFolder(const QString& folder) {
  const QString whole = QDir::cleanPath(QDir(folder).absolutePath());
  if (QFileInfo(whole).isDir()) return true;
  QStringList missing;
  // Climbs to the nearest existing ancestor, prepending so that parents are made first. exists()
  // follows links, so the isSymLink test is what stops the climb at a dangling one.
  for (QString up = whole; !QFileInfo::exists(up) && !QFileInfo(up).isSymLink();) {
    missing.prepend(up);
    const QString parent = QFileInfo(up).path();
    if (parent == up) break;
    up = parent;
  }
  // Made with its mode, never opened to others for a moment in between.
  for (const QString& made : missing)
    if (!QDir().mkdir(made, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) &&
        !QFileInfo(made).isDir())
      return false;
  return QFileInfo(whole).isDir();
}

bool OpenPrivate(QFileDevice& file, QIODevice::OpenMode mode) {
  const QString name = file.fileName();
  if (!MakePrivateFolder(QFileInfo(name).absolutePath())) return false;
  const QFileDevice::Permissions own = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  // A new plain file is made with its mode; a save file's temporary is given it while
  // open, and takes the name with it.
  auto* plain = qobject_cast<QFile*>(&file);
  if (!(plain ? plain->open(mode, own) : file.open(mode))) return false;
  // The mode given to open applies only to a file it creates; this narrows one that was already
  // there.
  return file.setPermissions(own);
  return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString ConfigValue(const QString& key) {
  QFile file(QDir(DataFolder()).filePath("config.yaml"));
  if (!file.open(QIODevice::ReadOnly)) return QString();
  // The colon keeps key "unit" from matching a line "units: mm"; the first matching line wins.
  const QString head = key + ":";
  for (const QString& line : QString::fromUtf8(file.readAll()).split('\n'))
    if (line.startsWith(head)) return line.mid(head.size()).trimmed();
  return QString();
}

void HandleInterrupt(OnInterrupt how) {
  Apply(forced.value_or(how));
}

// Takes effect at once and also overrides every later HandleInterrupt call.
void ForceInterrupt(OnInterrupt how) {
  forced = how;
  Apply(how);
}

bool Interrupted() {
  return interrupted != 0;
}

void EndWithThisRun(QProcess& process) {
  // Taken before the fork, so the child can compare it with its parent's id.
  const pid_t run = ::getpid();
  process.setChildProcessModifier([run] {
    // In the child between fork and exec: plain system calls only.
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // This run may have ended before the death signal was asked for.
    if (::getppid() != run) ::_exit(127);
  });
}

// Sleeps in slices of at most 10 ms to notice an interrupt soon: 25 ms runs as 10, 10 and 5.
bool Pause(int ms) {
  for (int left = ms; left > 0; left -= 10) {
    if (Interrupted()) return false;
    QThread::msleep(static_cast<unsigned long>(qMin(left, 10)));
  }
  return !Interrupted();
}

// Running out of time returns true, just as an opened gate does.
bool WaitAtGate(const QString& name, const QString& heldMark) {
  if (name.isEmpty() || name.contains('/')) return true;
  const QString gate = QDir(DataFolder()).filePath(name);
  QFile held(gate + heldMark);
  if (held.open(QIODevice::WriteOnly)) held.close();
  for (int waited = 0; waited < 60000 && !QFile::exists(gate); waited += 10)
    if (!Pause(10)) return false;
  return true;
}

// The wait's result is dropped, so the caller goes on to answer even after a trapped interrupt.
void HoldAnswer(const QString& verb) {
  WaitAtGate(qEnvironmentVariable("KESK_STANDIN_HOLD"), QStringLiteral(".%1.held").arg(verb));
}

}  // namespace Verbs
